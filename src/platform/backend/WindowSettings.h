#pragma once
#include <optional>
#include <string>
#include <vector>

/// A rectangle of the desktop in screen points (top-left corner, y down).
struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

/// What a window run asked for on its command line (each unset field leaves the choice to
/// the remembered state, then to the fitted size).
struct WindowOptions {
    int width = 0, height = 0;       ///< --window WxH in screen points; 0: not given
    std::optional<bool> fullscreen;  ///< --fullscreen (true) or --windowed (false)
    bool vsync = true;               ///< false: --no-vsync, frames as fast as they come
    std::string iconPath;            ///< the window's icon (PNG); empty: none
    std::string settingsPath;        ///< where the window's state is remembered; empty: nowhere
    std::string pictureCache;  ///< where rasterised pictures are kept between runs; empty: nowhere
};

/// How the window stood when the game last closed: its windowed size and position in screen
/// points and whether it was fullscreen. Kept in a small JSON file in the data folder, apart
/// from the save.
struct WindowSettings {
    int x = 0, y = 0;           ///< the top-left corner of the window's frame (its title bar's)
    int width = 0, height = 0;  ///< 0 when none is remembered (the fitted size is taken)
    bool fullscreen = false;
    bool maximized = false;   ///< maximised by the window manager, over the size and place above
    bool positioned = false;  ///< x and y hold a place to open at (else: centred)

    /// The remembered state; nothing when the file is missing. A file that cannot be read is
    /// nothing too, with one line in `warnings` naming the file. A bad size, place, fullscreen
    /// or maximised flag is left out alone (fitted size, centred, windowed, unmaximised), with one
    /// line in `warnings` naming the file and the field; the rest of the file is kept.
    static std::optional<WindowSettings> Load(const std::string& path,
                                              std::vector<std::string>& warnings);
    /// Writes the state whole (never cut short); false when it cannot.
    bool Save(const std::string& path) const;

    /// The first window on a screen whose usable area is `usable`: the 9:16 area at most 90 %
    /// of the usable height (and width), centred.
    static WindowSettings Fitted(const ScreenRect& usable);
    /// The window to open: a flag first, then the remembered state (kept on the screen), then
    /// the fitted size.
    static WindowSettings Choose(const WindowOptions& flags,
                                 const std::optional<WindowSettings>& remembered,
                                 const ScreenRect& usable);

    /// The largest window side taken from a file or a flag, in points.
    static constexpr int kMaxSide = 16384;
    /// The smallest window side kept, in points.
    static constexpr int kMinSide = 90;
};
