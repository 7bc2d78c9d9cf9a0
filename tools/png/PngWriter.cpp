/*
 * Repacks colour words into a gapless byte buffer, with alpha moved last or left out, and has
 * libpng's simplified API write that buffer in one call.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstring>
#include <vector>

bool PngWriter::write(const std::string& path, const std::uint32_t* pixels, int width, int height, Channels channels)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
    {
        return false;
    }
    const bool withAlpha = channels == Channels::Rgba;
    const std::size_t bytesPerPixel = withAlpha ? 4 : 3;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> bytes(count * bytesPerPixel);
    std::uint8_t* out = bytes.data();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Shifting gives the same byte order on any machine: 0x80FF4020 becomes FF 40 20 80 as
        // Rgba and FF 40 20 as Rgb.
        const std::uint32_t argb = pixels[i];
        *out++ = static_cast<std::uint8_t>(argb >> 16);
        *out++ = static_cast<std::uint8_t>(argb >> 8);
        *out++ = static_cast<std::uint8_t>(argb);
        if (withAlpha)
        {
            *out++ = static_cast<std::uint8_t>(argb >> 24);
        }
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // The row stride of 0 tells libpng that the rows follow each other without padding, as the
    // loop above packed them.
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}
