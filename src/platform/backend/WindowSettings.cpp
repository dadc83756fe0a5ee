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

std::optional<WindowSettings> WindowSettings::Load(const std::string& path,
                                                   std::vector<std::string>& warnings) {
    warnings.clear();
    std::error_code ec;
    storage::ReadResult read = storage::ReadWholeFile(path, kMaxFileBytes);
    if (!read.bytes) {
        // No file yet is the first start, not a fault.
        if (std::filesystem::exists(path, ec))
            warnings.push_back(read.error + "; the window opens at its fitted size");
        return std::nullopt;
    }
    nlohmann::json j =
        nlohmann::json::parse(read.bytes->begin(), read.bytes->end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        warnings.push_back(path +
                           ": (file): not a JSON object; the window opens at its fitted size");
        return std::nullopt;
    }
    // Each part (size, place, fullscreen) is read on its own: a bad one is named and left
    // out, and the others are kept.
    auto warn = [&](const char* field, const std::string& what, const char* instead) {
        warnings.push_back(path + ": " + field + ": " + what + "; the window opens " + instead);
    };
    auto whole = [&](const char* name, int& out, int lo, int hi) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_number_integer()) return false;
        // A number past int64 is out of range, not wrapped into it.
        if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(hi))
            return false;
        auto v = it->get<int64_t>();
        if (v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    };
    auto range = [](int lo, int hi) {
        return "expected a whole number of points from " + std::to_string(lo) + " to " +
               std::to_string(hi);
    };
    // A size, or a place, needs both of its numbers; each bad one is named.
    auto pair = [&](const char* a, int& outA, const char* b, int& outB, int lo, int hi,
                    const char* instead) {
        int va = 0, vb = 0;
        const bool okA = whole(a, va, lo, hi), okB = whole(b, vb, lo, hi);
        if (!okA) warn(a, range(lo, hi), instead);
        if (!okB) warn(b, range(lo, hi), instead);
        if (!okA || !okB) return false;
        outA = va;
        outB = vb;
        return true;
    };
    WindowSettings s;
    pair("width", s.width, "height", s.height, kMinSide, kMaxSide, "at its fitted size");
    if (j.contains("x") || j.contains("y"))
        s.positioned = pair("x", s.x, "y", s.y, -kMaxSide, kMaxSide, "centred");
    auto flag = [&](const char* name, bool& out, const char* instead) {
        auto it = j.find(name);
        if (it == j.end()) return;
        if (it->is_boolean())
            out = it->get<bool>();
        else
            warn(name, "expected true or false", instead);
    };
    flag("fullscreen", s.fullscreen, "windowed");
    flag("maximized", s.maximized, "unmaximised");
    return s;
}

bool WindowSettings::Save(const std::string& path) const {
    nlohmann::json j = {
        {"width", width}, {"height", height}, {"fullscreen", fullscreen}, {"maximized", maximized}};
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
        if (s.width <= 0 || s.height <= 0) {
            const WindowSettings fitted = Fitted(usable);
            s.width = fitted.width;
            s.height = fitted.height;
        }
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
