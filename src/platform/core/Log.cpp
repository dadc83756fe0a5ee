#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr size_t kKeep = 4096;
std::vector<std::string> g_lines;
bool g_echo = true;

void Add(const std::string& line) {
    if (g_lines.size() >= kKeep) g_lines.erase(g_lines.begin(), g_lines.begin() + kKeep / 2);
    g_lines.push_back(line);
    if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
}
}  // namespace

void Log::Debug(const std::string& line) {
    Add(line);
}
void Log::Error(const std::string& line) {
    Add("error: " + line);
}
const std::vector<std::string>& Log::Lines() {
    return g_lines;
}
int Log::Count(const std::string& line) {
    return static_cast<int>(std::count(g_lines.begin(), g_lines.end(), line));
}
void Log::Clear() {
    g_lines.clear();
}
void Log::SetEcho(bool on) {
    g_echo = on;
}
