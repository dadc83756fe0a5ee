#include "platform/backend/WindowSettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <span>

#include "platform/services/Storage.h"

namespace {
// Settings files are a few dozen bytes; anything much larger is not ours.
constexpr std::size_t kMaxFileBytes = 4096;
// How much of the window's top edge must lie on the screen for its place to be kept.
constexpr int kGrip = 32;
}  // namespace

std::optional<WindowSettings> WindowSettings::Load(const std::string& path, std::string& warning) {
    warning.clear();
    std::error_code ec;
    storage::ReadResult read = storage::ReadWholeFile(path, kMaxFileBytes);
    if (!read.bytes) {
        // No file yet is the first start, not a fault.
        if (std::filesystem::exists(path, ec)) warning = read.error;
        return std::nullopt;
    }
    nlohmann::json j =
        nlohmann::json::parse(read.bytes->begin(), read.bytes->end(), nullptr, false);
    auto fail = [&](const std::string& field, const std::string& what) {
        warning = path + ": " + field + ": " + what + "; the window opens at its fitted size";
        return std::nullopt;
    };
    if (j.is_discarded() || !j.is_object()) return fail("(file)", "not a JSON object");
    WindowSettings s;
    auto whole = [&](const char* name, int& out, int lo, int hi) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_number_integer()) return false;
        auto v = it->get<int64_t>();
        if (v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    };
    const std::string side = "expected a whole number of points from " + std::to_string(kMinSide) +
                             " to " + std::to_string(kMaxSide);
    if (!whole("width", s.width, kMinSide, kMaxSide)) return fail("width", side);
    if (!whole("height", s.height, kMinSide, kMaxSide)) return fail("height", side);
    if (j.contains("x") || j.contains("y")) {
        const std::string place = "expected a whole number of points";
        if (!whole("x", s.x, -kMaxSide, kMaxSide)) return fail("x", place);
        if (!whole("y", s.y, -kMaxSide, kMaxSide)) return fail("y", place);
        s.positioned = true;
    }
    auto fs = j.find("fullscreen");
    if (fs != j.end()) {
        if (!fs->is_boolean()) return fail("fullscreen", "expected true or false");
        s.fullscreen = fs->get<bool>();
    }
    return s;
}

bool WindowSettings::Save(const std::string& path) const {
    nlohmann::json j = {{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    if (positioned) {
        j["x"] = x;
        j["y"] = y;
    }
    std::string text = j.dump(2) + "\n";
    return static_cast<bool>(storage::WriteFileAtomic(
        path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
}

WindowSettings WindowSettings::Fitted(const ScreenRect& usable) {
    // Whole steps of 9 x 16 points keep the window exactly 9:16.
    const int step = static_cast<int>(std::min(usable.h * 0.9 / 16, usable.w * 0.9 / 9));
    WindowSettings s;
    s.width = std::max(kMinSide, 9 * step);
    s.height = std::max(kMinSide * 16 / 9, 16 * step);
    return s;
}

WindowSettings WindowSettings::Choose(const WindowOptions& flags,
                                      const std::optional<WindowSettings>& remembered,
                                      const ScreenRect& usable) {
    WindowSettings s;
    if (flags.width > 0 && flags.height > 0) {
        // Tests and benchmarks ask for an exact window: give it, even beyond the screen.
        s.width = flags.width;
        s.height = flags.height;
        s.fullscreen = flags.fullscreen.value_or(false);
        return s;
    }
    if (remembered) {
        s = *remembered;
        // The screen may have shrunk since: keep the window on it, whole.
        s.width = std::clamp(s.width, kMinSide, std::max(kMinSide, usable.w));
        s.height = std::clamp(s.height, kMinSide, std::max(kMinSide, usable.h));
        bool gripOnScreen = usable.Contains(s.x + s.width / 2, s.y + std::min(kGrip, s.height));
        s.positioned = s.positioned && gripOnScreen;
    } else {
        s = Fitted(usable);
    }
    s.fullscreen = flags.fullscreen.value_or(remembered ? remembered->fullscreen : false);
    return s;
}
