#pragma once

#include <cstdint>
#include <string>

// Writes images of 0xAARRGGBB words as 8-bit PNG files.
class PngWriter
{
public:
    enum class Channels
    {
        Rgba,
        Rgb
    };

    // Writes width x height pixels, row by row without gaps. Rgba keeps each word's alpha as it
    // is (straight alpha); Rgb drops it. False when the file cannot be written or the size is
    // not positive.
    static bool write(const std::string& path, const std::uint32_t* pixels, int width, int height, Channels channels);
};
