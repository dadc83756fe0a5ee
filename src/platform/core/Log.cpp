/*
 * Keeps log lines in a bounded list in memory and passes them on to stderr and, while one is open,
 * to a log file. Debug, Trace and Error all go through Add, which stores, echoes and writes a line
 * under one hold of the mutex. WriteFile and Rotate take no lock themselves: their callers already
 * hold the mutex, and it is not recursive.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {
constexpr size_t kKeep = 4096;
std::vector<std::string> g_lines;
bool g_echo = true;
bool g_verbose = false;

struct LogFile {
    std::FILE* file = nullptr;
    std::string path;
    size_t bytes = 0;
    size_t maxBytes = 0;
};
LogFile g_file;
// Lines may come from several threads at once (the first scene loads beside the window).
std::mutex g_mutex;

// The file grew past its bound: it becomes the older log and a new one starts.
void Rotate() {
    std::fclose(g_file.file);
    std::rename(g_file.path.c_str(), (g_file.path + ".1").c_str());
    // If this open fails, the handle is null and WriteFile drops lines until OpenFile succeeds.
    g_file.file = std::fopen(g_file.path.c_str(), "w");
    g_file.bytes = 0;
}

void WriteFile(const std::string& line) {
    if (!g_file.file) return;
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
    int n = std::fprintf(g_file.file, "%s%s\n", stamp, line.c_str());
    // Each line reaches the file at once, so a crash loses none of it.
    std::fflush(g_file.file);
    if (n > 0) g_file.bytes += static_cast<size_t>(n);
    // Checked after the write, so a line is never split: with a bound of 100 and 90 bytes held, a
    // 30-byte line goes in whole and the file moves aside at 120.
    if (g_file.bytes >= g_file.maxBytes) Rotate();
}

void Add(const std::string& line, bool shown = true) {
    std::lock_guard lock(g_mutex);
    // Dropping 2048 lines at once keeps the shift of the vector rare; after the push 2049 remain.
    if (g_lines.size() >= kKeep) g_lines.erase(g_lines.begin(), g_lines.begin() + kKeep / 2);
    g_lines.push_back(line);
    if (!shown) return;
    if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
    WriteFile(line);
}
}  // namespace

void Log::Debug(const std::string& line) {
    Add(line);
}
void Log::Trace(const std::string& line) {
    Add(line, g_verbose);
}
void Log::Error(const std::string& line) {
    Add("error: " + line);
}
const std::vector<std::string>& Log::Lines() {
    return g_lines;
}
int Log::Count(const std::string& line) {
    std::lock_guard lock(g_mutex);
    return static_cast<int>(std::count(g_lines.begin(), g_lines.end(), line));
}
void Log::Clear() {
    std::lock_guard lock(g_mutex);
    g_lines.clear();
}
void Log::SetEcho(bool on) {
    g_echo = on;
}
void Log::SetVerbose(bool on) {
    g_verbose = on;
}

bool Log::OpenFile(const std::string& path, size_t maxBytes, std::string& error) {
    std::lock_guard lock(g_mutex);
    if (g_file.file) std::fclose(g_file.file);
    g_file = {};
    g_file.file = std::fopen(path.c_str(), "a");
    if (!g_file.file) {
        error = path + ": cannot open the log file: " + std::strerror(errno);
        return false;
    }
    g_file.path = path;
    // A bound of 0 becomes 1, so an empty file does not rotate on opening.
    g_file.maxBytes = std::max<size_t>(maxBytes, 1);
    std::fseek(g_file.file, 0, SEEK_END);
    // ftell gives -1 on failure, which counts as an empty file.
    long size = std::ftell(g_file.file);
    g_file.bytes = size > 0 ? static_cast<size_t>(size) : 0;
    if (g_file.bytes >= g_file.maxBytes) Rotate();
    WriteFile("---- a new session ----");
    return true;
}

void Log::CloseFile() {
    std::lock_guard lock(g_mutex);
    if (g_file.file) std::fclose(g_file.file);
    g_file = {};
}

void Log::ToFile(const std::string& line) {
    std::lock_guard lock(g_mutex);
    WriteFile(line);
}
