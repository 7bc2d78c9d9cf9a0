#include "backends/win32/Win32DisplayModes.h"

#include <utility>

namespace
{
// Refresh rates tried in turn; 0 and 1 mean the adapter's default.
constexpr int refreshRates[] = {60, 0, 1};
}

Win32DisplayModes::Win32DisplayModes(std::vector<DisplayMode> modes, ChangeMode change)
    : modes(std::move(modes)), change(std::move(change))
{
}

bool Win32DisplayModes::enterFullScreenMode()
{
    return setDisplayMode(fullScreenWidth, fullScreenHeight, 32) ||
           setDisplayMode(fullScreenWidth, fullScreenHeight, 24);
}

bool Win32DisplayModes::setDisplayMode(int width, int height, int bits)
{
    for (int rate : refreshRates)
    {
        if (tryDisplayMode(width, height, bits, rate))
            return true;
    }
    return false;
}

bool Win32DisplayModes::tryDisplayMode(int width, int height, int bits, int frequency)
{
    for (DisplayMode& record : modes)
    {
        if (record.bitsPerPixel != bits || record.width != width || record.height != height ||
            record.frequency != frequency)
            continue;
        if (changeModeOf(record, width, height, bits))
            return true;
    }
    return false;
}

// Drivers differ in which fields of a mode they accept, so the request is made with the listed
// mode first, then with the first mode of the list changed to the requested size and depth, and
// last with the size alone, setting the depth afterwards.
bool Win32DisplayModes::changeModeOf(DisplayMode& record, int width, int height, int bits)
{
    if (change(record, DisplayModeField::all))
        return true;
    if (!modes.empty())
        record.frequency = modes.front().frequency;
    record.bitsPerPixel = bits;
    record.width = width;
    record.height = height;
    if (change(record, DisplayModeField::bitsPerPixel | DisplayModeField::width | DisplayModeField::height))
        return true;
    if (!change(record, DisplayModeField::width | DisplayModeField::height))
        return false;
    change(record, DisplayModeField::bitsPerPixel);
    return true;
}
