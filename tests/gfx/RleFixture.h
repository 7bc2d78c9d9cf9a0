#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes RLE animation files for the tests: each frame is its magic, size and escape byte, then
// tokens that an encoder would write (a literal for each pixel, runs for the escape value and for
// stretches of four or more equal pixels).
struct RleFrame
{
    int width;
    int height;
    std::vector<std::uint8_t> pixels;
    std::uint8_t escape = 253;
};

inline std::vector<std::uint8_t> rleFrameHeader(int width, int height, std::uint8_t escape)
{
    std::vector<std::uint8_t> out = {'h', 'g', 'f', '/', 'r', 'l', 'e', 0};
    out.push_back(static_cast<std::uint8_t>(width >> 8));
    out.push_back(static_cast<std::uint8_t>(width));
    out.push_back(static_cast<std::uint8_t>(height >> 8));
    out.push_back(static_cast<std::uint8_t>(height));
    out.push_back(escape);
    return out;
}

inline std::vector<std::uint8_t> rleFrame(const RleFrame& frame)
{
    std::vector<std::uint8_t> out = rleFrameHeader(frame.width, frame.height, frame.escape);
    std::size_t i = 0;
    while (i < frame.pixels.size())
    {
        std::size_t run = 1;
        while (i + run < frame.pixels.size() && run < 255 && frame.pixels[i + run] == frame.pixels[i])
        {
            ++run;
        }
        if (run >= 4 || frame.pixels[i] == frame.escape)
        {
            out.insert(out.end(), {frame.escape, frame.pixels[i], static_cast<std::uint8_t>(run)});
            i += run;
        }
        else
        {
            out.push_back(frame.pixels[i]);
            ++i;
        }
    }
    return out;
}

inline std::vector<std::uint8_t> rleFile(const std::vector<RleFrame>& frames)
{
    std::vector<std::uint8_t> out = {static_cast<std::uint8_t>(frames.size() >> 8),
                                     static_cast<std::uint8_t>(frames.size())};
    for (const RleFrame& frame : frames)
    {
        const std::vector<std::uint8_t> record = rleFrame(frame);
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}
