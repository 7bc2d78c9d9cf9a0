#pragma once

#include <functional>
#include <vector>

// One display mode as EnumDisplaySettingsA reports it.
struct DisplayMode
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    // Refresh rate in hertz; 0 and 1 stand for the adapter's default.
    int frequency = 0;
};

// Which parts of a DisplayMode a mode change applies (the DM_ field bits); the others stay.
namespace DisplayModeField
{
inline constexpr unsigned bitsPerPixel = 1;
inline constexpr unsigned width = 2;
inline constexpr unsigned height = 4;
inline constexpr unsigned frequency = 8;
inline constexpr unsigned all = bitsPerPixel | width | height | frequency;
}

// The program's full-screen mode, 640 x 480 at 32 bits or else 24, looked for among the modes
// the display reported at start-up and set in spite of the drivers' differences.
class Win32DisplayModes
{
public:
    // Sets the display to the given fields of a mode for full-screen use; true when it took it.
    using ChangeMode = std::function<bool(const DisplayMode& mode, unsigned fields)>;

    static constexpr int fullScreenWidth = 640;
    static constexpr int fullScreenHeight = 480;

    Win32DisplayModes(std::vector<DisplayMode> modes, ChangeMode change);

    // True when the display now shows the full-screen mode.
    bool enterFullScreenMode();

private:
    bool setDisplayMode(int width, int height, int bits);
    bool tryDisplayMode(int width, int height, int bits, int frequency);
    bool changeModeOf(DisplayMode& record, int width, int height, int bits);

    std::vector<DisplayMode> modes;
    ChangeMode change;
};
