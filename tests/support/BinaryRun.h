#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Runs the game program with arguments and collects what it printed and its exit status.
namespace binary_run {

struct Outcome {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `scratch` is a folder for the captured streams; `program` the game's by default.
inline Outcome Run(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                   const std::string& program = CONTRAIL_BINARY) {
    const auto outFile = scratch / "stdout.txt";
    const auto errFile = scratch / "stderr.txt";
    std::string cmd = Quote(program);
    for (const auto& a : args) {
        cmd += ' ';
        cmd += Quote(a);
    }
    cmd += " >";
    cmd += Quote(outFile.string());
    cmd += " 2>";
    cmd += Quote(errFile.string());
    cmd += " </dev/null";
    const int raw = std::system(cmd.c_str());
    Outcome o;
    o.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = Slurp(outFile);
    o.err = Slurp(errFile);
    return o;
}

}  // namespace binary_run
