// The installed game: `cmake --install` under a prefix and DESTDIR puts every file where a
// desktop looks for it, the desktop entry and metainfo validate, and the installed program
// plays from the installed assets, not from the source tree it was built in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/BinaryRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs a shell command; its exit status, with what it printed in `out`.
int Shell(const std::string& command, std::string& out, const TempDir& dir) {
    const std::string log = dir / "shell.txt";
    const int raw = std::system((command + " >" + binary_run::Quote(log) + " 2>&1").c_str());
    out = binary_run::Slurp(log);
    return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

TEST(Install, TheInstalledTreeIsCompleteValidAndPlaysFromItsOwnAssets) {
    TempDir dir;
    const std::string stage = dir / "stage";
    std::string out;
    ASSERT_EQ(Shell("DESTDIR=" + binary_run::Quote(stage) + " cmake --install " +
                        binary_run::Quote(CONTRAIL_BUILD_DIR) + " --prefix /usr",
                    out, dir),
              0)
        << out;

    const fs::path usr = fs::path(stage) / "usr";
    const fs::path share = usr / "share";
    std::vector<fs::path> expected = {
        usr / "bin/contrail",
        share / "contrail/assets/scenes/game.json",
        share / "contrail/assets/ManageVariablesContainer.json",
        share / "applications/com.example.Contrail.desktop",
        share / "metainfo/com.example.Contrail.metainfo.xml",
        share / "icons/hicolor/scalable/apps/contrail.svg",
        share / "man/man6/contrail.6",
    };
    for (int size : {16, 32, 48, 64, 128, 256, 512})
        expected.push_back(share / ("icons/hicolor/" + std::to_string(size) + "x" +
                                    std::to_string(size) + "/apps/contrail.png"));
    for (const fs::path& p : expected) EXPECT_TRUE(fs::is_regular_file(p)) << p;
    EXPECT_FALSE(fs::exists(share / "contrail/assets/README.md")) << "notes for developers stay";

    // The validators say nothing at all about a clean file.
    EXPECT_EQ(Shell("desktop-file-validate " +
                        binary_run::Quote(share / "applications/com.example.Contrail.desktop"),
                    out, dir),
              0)
        << out;
    EXPECT_EQ(out, "");
    EXPECT_EQ(Shell("appstreamcli validate --no-net " +
                        binary_run::Quote(share / "metainfo/com.example.Contrail.metainfo.xml"),
                    out, dir),
              0)
        << out;
    EXPECT_EQ(out.find("W:"), std::string::npos) << out;
    EXPECT_EQ(out.find("E:"), std::string::npos) << out;

    // Played from somewhere else, it finds the assets of the prefix it sits in.
    const std::string data = dir / "data";
    ASSERT_EQ(Shell("cd / && " + binary_run::Quote(usr / "bin/contrail") +
                        " --headless --frames 5 --data-dir " + binary_run::Quote(data),
                    out, dir),
              0)
        << out;
    const std::string log = binary_run::Slurp(data + "/contrail.log");
    EXPECT_NE(log.find(": assets " + (share / "contrail/assets").string()), std::string::npos)
        << log;
}

TEST(Install, TheDebianPackageHoldsTheTreeAndNamesItsLibrariesAndTheFont) {
    TempDir dir;
    std::string out;
    ASSERT_EQ(Shell("cd " + binary_run::Quote(CONTRAIL_BUILD_DIR) + " && cpack -G DEB -B " +
                        binary_run::Quote(dir / "package"),
                    out, dir),
              0)
        << out;
    const std::string deb =
        binary_run::Quote(dir / "package/contrail_" CONTRAIL_VERSION "_amd64.deb");
    ASSERT_EQ(Shell("dpkg-deb -f " + deb + " Depends", out, dir), 0) << out;
    // From shlibdeps, and the font it cannot see.
    for (const char* dep :
         {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libbox2d2", "libsqlite3-0", "fonts-dejavu-core"})
        EXPECT_NE(out.find(dep), std::string::npos) << dep << " in: " << out;
    ASSERT_EQ(Shell("dpkg-deb -c " + deb, out, dir), 0) << out;
    for (const char* file : {"./usr/bin/contrail", "./usr/share/contrail/assets/scenes/game.json",
                             "./usr/share/applications/com.example.Contrail.desktop",
                             "./usr/share/metainfo/com.example.Contrail.metainfo.xml",
                             "./usr/share/man/man6/contrail.6"})
        EXPECT_NE(out.find(file), std::string::npos) << file;
}
