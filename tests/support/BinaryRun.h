#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

// One headless frame on a copy of the game's assets that `change` alters, with a data folder
// of its own: `scratch`/assets and `scratch`/data. `extra` arguments follow.
inline Outcome RunOnChangedAssets(const std::filesystem::path& scratch,
                                  const std::function<void(const std::filesystem::path&)>& change,
                                  const std::vector<std::string>& extra = {}) {
    const auto assets = scratch / "assets";
    std::filesystem::copy(CONTRAIL_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    change(assets);
    std::filesystem::create_directory(scratch / "data");
    std::vector<std::string> args = {
        "--assets",   assets.string(), "--data-dir", (scratch / "data").string(),
        "--headless", "--frames",      "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args, scratch);
}

}  // namespace binary_run
