// Reads a save file the way the game does and prints what it holds, for scripts that check
// saves from outside (the crash tests): exit 0 with one line of values, or exit 1 with why
// the file cannot be read.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "progress/SaveFileReader.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: contrail-savecheck FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const SaveReadResult result = SaveFileReader::Read(bytes);
    if (!result) {
        std::fprintf(stderr, "%s: %s\n", argv[1], result.error.c_str());
        return 1;
    }
    const GameData& d = *result.data;
    std::printf("hiScore %d stars %d selectedSkin %d skins %zu\n", d.getHiScore(), d.getStars(),
                d.getSelectedSkin(), d.getSkinUnlocked() ? d.getSkinUnlocked()->size() : 0);
    return 0;
}
