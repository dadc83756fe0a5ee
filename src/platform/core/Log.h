#pragma once
#include <string>
#include <vector>

/// The debug log. Every line is kept in memory (the newest few thousand) for tests and
/// reports, and echoed to stderr unless echo is off.
class Log {
public:
    /// A debug line of the game's own.
    static void Debug(const std::string& line);
    /// An error the engine caught (a failed hook, a failed service call).
    static void Error(const std::string& line);
    /// Lines logged so far, oldest first.
    static const std::vector<std::string>& Lines();
    /// How many logged lines equal `line` exactly.
    static int Count(const std::string& line);
    static void Clear();
    /// Echo lines to stderr (on by default).
    static void SetEcho(bool on);
};
