// Prepares the save reader's fuzz run: makes the seed and work folders, writes our writer's
// streams for a few typical records into the seed folder and copies the files named after
// the folders (saves made elsewhere) beside them.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "progress/SaveFileWriter.h"

namespace {

// The three flags are true in each record, so the seeds differ only in skins, high score and
// stars. The skins pointer may be null.
GameData Record(std::shared_ptr<std::vector<bool>> skins, int32_t hiScore, int32_t stars) {
    GameData d;
    d.setIsMusicOn(true);
    d.setCanShowAds(true);
    d.setShowRate(true);
    d.setHiScore(hiScore);
    d.setSkinUnlocked(std::move(skins));
    d.setStars(stars);
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER WORK_FOLDER [SAVE_FILE...]\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    // With an error code passed, create_directories does not throw. A seed folder that could not
    // be made shows up below as a failed copy or write.
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::create_directories(argv[2], ec);
    for (int i = 3; i < argc; ++i) {
        // Only the file's own name is kept, so of two saves with the same name the later argument
        // wins, and a repeated run replaces its earlier copies.
        if (!fs::copy_file(argv[i], folder / fs::path(argv[i]).filename(),
                           fs::copy_options::overwrite_existing, ec)) {
            std::fprintf(stderr, "cannot copy %s: %s\n", argv[i], ec.message().c_str());
            return 1;
        }
    }

    auto firstRun = std::make_shared<std::vector<bool>>(std::vector<bool>{true, false, false});
    auto many = std::make_shared<std::vector<bool>>(40);
    (*many)[0] = (*many)[7] = true;
    // A short list, no list, an empty list and a long one, with scores out to both ends of
    // int32_t. The lowest is written as a subtraction because 2147483648 does not fit an int.
    const std::vector<GameData> records = {
        Record(firstRun, 0, 10),
        Record(nullptr, 12, 3),
        Record(std::make_shared<std::vector<bool>>(), -1, 0),
        Record(many, 2147483647, -2147483647 - 1),
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto bytes = SaveFileWriter::Write(records[i]);
        std::ofstream out(folder / ("writer-" + std::to_string(i) + ".dat"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A file that did not open fails here too, since writing to it leaves the stream failed.
        if (!out) {
            std::fprintf(stderr, "cannot write into %s\n", argv[1]);
            return 1;
        }
    }
    return 0;
}
