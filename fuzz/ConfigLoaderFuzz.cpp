// The configuration record's loader against arbitrary text in place of the shipped record,
// beside the game's real pictures and sounds: it must load or refuse with a DataError, and
// whatever it loads must hold assets of the kinds its fields name.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "app/GameModules.h"
#include "config/ManageVariables.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneError.h"

namespace {
// An assets folder whose record is the input and whose pictures and sounds are the game's.
const std::filesystem::path& AssetsFolder() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = fuzz::Scratch() / "assets";
        std::filesystem::create_directories(d);
        for (const char* sub : {"sprites", "sounds", "icon", "scenes"})
            std::filesystem::create_directory_symlink(fuzz::Assets() / sub, d / sub);
        return d;
    }();
    return dir;
}

// Reads the kind's own members, as the mixer and the renderer do.
float Use(const Asset* a) {
    if (!a) return 0;
    if (auto* clip = dynamic_cast<const AudioClip*>(a)) return clip->length + (clip->chunk ? 1 : 0);
    if (auto* sprite = dynamic_cast<const Sprite*>(a)) return sprite->IsSvg() ? 1.0f : 2.0f;
    if (dynamic_cast<const Texture*>(a)) return 3;
    __builtin_trap();  // an asset of no kind the record names
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegisterGameModules();
    const std::filesystem::path& assets = AssetsFolder();
    std::ofstream(assets / "ManageVariablesContainer.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Resources resources(assets.string());
    try {
        auto* vars = dynamic_cast<ManageVariables*>(resources.LoadRecord(kManageVariablesResource));
        if (!vars) return 0;
        float sum = Use(vars->pickUpSound) + Use(vars->buttonSound) + Use(vars->carSound) +
                    Use(vars->starSprite) + Use(vars->explosionEffect);
        for (const shopItemData& car : vars->cars) sum += Use(car.carSprite) + car.carPrice;
        for (const auto& [key, asset] : resources.Assets())
            if (key.second != asset->path) __builtin_trap();
        volatile float keep = sum;
        (void)keep;
    } catch (const DataError&) {
    }
    return 0;
}
