#pragma once
#include <cstddef>
#include <string>
#include <vector>

/// The debug log. Every line is kept in memory (the newest few thousand) for tests and
/// reports, echoed to stderr unless echo is off, and written to the log file once one is open.
/// Lines may be logged from any thread; Lines() is read where no other thread logs (tests).
class Log {
public:
    /// A debug line of the game's own.
    static void Debug(const std::string& line);
    /// A routine step that comes often (each completed save): kept in memory like every line,
    /// but echoed and written to the file only when verbose, so it floods neither.
    static void Trace(const std::string& line);
    /// An error the engine caught (a failed hook, a failed service call).
    static void Error(const std::string& line);
    /// Lines logged so far, oldest first.
    static const std::vector<std::string>& Lines();
    /// How many logged lines equal `line` exactly.
    static int Count(const std::string& line);
    static void Clear();
    /// Echo lines to stderr (on by default).
    static void SetEcho(bool on);
    /// Also echo and write routine steps (off by default).
    static void SetVerbose(bool on);

    /// Also writes every line, stamped with the local time, to the file at `path`: appended
    /// to what it holds, and once it passes `maxBytes` moved aside to `path` + ".1" (replacing
    /// the one before), so the log never takes much more than twice that. Starts with a line
    /// marking the new session. False with one line in `error` when the file cannot be opened.
    /// Closes a file opened before.
    static bool OpenFile(const std::string& path, size_t maxBytes, std::string& error);
    static void CloseFile();
    /// A line for the log file alone (what the program has already printed itself).
    static void ToFile(const std::string& line);
};
