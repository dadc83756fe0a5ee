// Our save files against the .NET serializer itself: each side reads what the other wrote.
// Needs Mono's compiler and runtime (mcs, mono); skipped where they are not installed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "progress/SaveFileReader.h"
#include "progress/SaveFileWriter.h"
#include "progress/SaveTestSupport.h"

namespace fs = std::filesystem;
using namespace save_test;

namespace {

// Looks for an executable in each non-empty PATH entry; an unset PATH counts as empty and finds
// nothing.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Mono tools that hang (they can, in odd environments) must not hang the suite.
const std::string kLimit = "timeout -k 5 120 ";

// Protects spaces and other shell characters in paths; the text itself must contain no single
// quote, which would end the quoting.
std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// Runs a shell command; its standard output, or nullopt when it fails.
std::optional<std::string> RunCommand(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // The exit status is known only after the pipe is read to its end and closed. A command
    // stopped by timeout ends with a nonzero status as well, so a hang becomes nullopt.
    if (::pclose(pipe) != 0) return std::nullopt;
    return out;
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(SaveInterop, DotnetReadsOurFilesAndWritesTheSameBytes) {
    if (!OnPath("mcs") || !OnPath("mono")) GTEST_SKIP() << "mcs or mono not installed";

    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const fs::path& dir = folder.path();
    const fs::path source = fs::path(CONTRAIL_TEST_DATA) / "../progress/dotnet/SaveInterop.cs";
    // The .NET serializer writes the assembly's name into the stream as the library, and the
    // assembly is named after this output file, so renaming it would break the byte comparison at
    // the end.
    const std::string program = (dir / "Contrail.exe").string();
    // The compiler's standard output is sent to stderr, where it appears in the test log instead
    // of the unused result.
    ASSERT_TRUE(
        RunCommand(kLimit + "mcs -out:" + Quote(program) + " " + Quote(source.string()) + " >&2"))
        << "could not compile " << source;

    auto many = std::make_shared<std::vector<bool>>(300);
    for (std::size_t i = 0; i < many->size(); ++i) (*many)[i] = i % 5 == 2;
    const std::vector<GameData> cases = {
        FirstRunThreeSkins(),
        MakeData(false, true, 42, true, true, nullptr, 0, 10),
        MakeData(true, false, 0, false, false, Skins({}), 0, 0),
        MakeData(false, true, INT32_MIN, true, false, Skins({false, true}), -1, INT32_MAX),
        MakeData(true, true, 98765, false, true, many, 299, -3),
    };

    // Ours, read there.
    std::string readCommand = kLimit + "mono " + Quote(program) + " read";
    // All files go to one mono process, which has to print one line per file in argument order.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const fs::path file = dir / ("ours-" + std::to_string(i) + ".dat");
        WriteBytes(file, SaveFileWriter::Write(cases[i]));
        readCommand.append(" ").append(Quote(file.string()));
    }
    const auto printed = RunCommand(readCommand);
    ASSERT_TRUE(printed) << "the .NET serializer rejected one of our files";
    std::stringstream lines(*printed);
    for (const GameData& expected : cases) {
        // Declared anew each time, so if the program printed too few lines the comparison sees an
        // empty string and fails.
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, Describe(expected));
    }

    // Theirs, read here: the same values, and the very bytes we write for them.
    std::string writeCommand = kLimit + "mono " + Quote(program) + " write";
    // The description stays unquoted so that the shell splits it at its spaces into separate
    // arguments.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const fs::path file = dir / ("dotnet-" + std::to_string(i) + ".dat");
        writeCommand.append(" ")
            .append(Quote(file.string()))
            .append(" ")
            .append(Describe(cases[i]));
    }
    ASSERT_TRUE(RunCommand(writeCommand));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(Describe(cases[i]));
        const Bytes theirs = ReadFile(dir / ("dotnet-" + std::to_string(i) + ".dat"));
        const auto r = SaveFileReader::Read(theirs);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(Describe(*r.data), Describe(cases[i]));
        // Equal bytes are a stricter check than equal values: ids, record order and the library
        // name must agree too.
        EXPECT_EQ(theirs, SaveFileWriter::Write(cases[i]));
    }
}
