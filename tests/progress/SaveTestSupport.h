#pragma once
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "progress/GameData.h"

namespace save_test {

using Bytes = std::vector<uint8_t>;

inline GameData MakeData(bool firstTime, bool music, int32_t hiScore, bool ads, bool rate,
                         GameData::SkinList skins, int32_t selected, int32_t stars) {
    GameData d;
    d.setIsGameStartedFirstTime(firstTime);
    d.setIsMusicOn(music);
    d.setHiScore(hiScore);
    d.setCanShowAds(ads);
    d.setShowRate(rate);
    d.setSkinUnlocked(std::move(skins));
    d.setSelectedSkin(selected);
    d.setStars(stars);
    return d;
}

inline GameData::SkinList Skins(std::initializer_list<bool> flags) {
    return std::make_shared<std::vector<bool>>(flags);
}

// What the first run saves with a three-entry shop.
inline GameData FirstRunThreeSkins() {
    return MakeData(false, true, 0, true, true, Skins({true, false, false}), 0, 10);
}

// The eight values as one line: flags 0 or 1, integers in decimal, the list as "null" or
// "[" + one digit per skin + "]". The .NET helper program reads and prints the same form.
inline std::string Describe(const GameData& d) {
    std::string s = std::to_string(d.getIsGameStartedFirstTime()) + " " +
                    std::to_string(d.getIsMusicOn()) + " " + std::to_string(d.getHiScore()) + " " +
                    std::to_string(d.getCanShowAds()) + " " + std::to_string(d.getShowRate()) + " ";
    if (!d.getSkinUnlocked()) {
        s += "null";
    } else {
        s += "[";
        for (bool b : *d.getSkinUnlocked()) s += b ? '1' : '0';
        s += "]";
    }
    return s + " " + std::to_string(d.getSelectedSkin()) + " " + std::to_string(d.getStars());
}

// The length-prefixed form of a library name (or any string) as the stream holds it.
inline Bytes PrefixedString(std::string_view text) {
    Bytes out;
    auto n = static_cast<uint32_t>(text.size());
    while (n >= 0x80) {
        out.push_back(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// Replaces the library name field (prefix + text, `oldFieldSize` bytes at offset 22) of a
// stream with another name.
inline Bytes WithLibraryName(const Bytes& stream, std::size_t oldFieldSize, std::string_view name) {
    Bytes out(stream.begin(), stream.begin() + 22);
    const Bytes field = PrefixedString(name);
    out.insert(out.end(), field.begin(), field.end());
    out.insert(out.end(), stream.begin() + 22 + oldFieldSize, stream.end());
    return out;
}

inline Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The saves written by other programs, kept with the tests (tests/fixtures/README.md).
inline std::filesystem::path FixturesDir() {
    return CONTRAIL_FIXTURES;
}

// A new folder under the system's temporary folder, removed with its contents on every path
// out of the test.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "contrail-save-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The .NET serializer's save of FirstRunThreeSkins() under the library name below.
inline constexpr std::string_view kDotnetFixture = "GameInfo-dotnet-3skins.dat";
inline constexpr std::string_view kDotnetLibrary =
    "SaveFixtures, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

}  // namespace save_test
