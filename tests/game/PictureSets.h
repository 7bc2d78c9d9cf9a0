#pragma once

#include <cstdint>
#include <memory>

#include "gfx/AnimationSet.h"
#include "gfx/Image32.h"

// Small stand-ins for the game's picture sets: every frame a solid, opaque colour that names it, so
// that a test can tell from a pointer or a pixel which frame an object shows.
inline std::uint32_t frameColour(std::int32_t index)
{
    return 0xFF000000u | static_cast<std::uint32_t>(0x010101 * (index + 1));
}

inline std::unique_ptr<Image32> solidImage(std::int32_t width, std::int32_t height, std::uint32_t argb)
{
    auto image = std::make_unique<Image32>();
    image->resize(width, height);
    for (std::int32_t i = 0; i < width * height; ++i)
    {
        image->pixels[i] = argb;
    }
    image->updateTranslucency();
    return image;
}

inline void fillSet(AnimationSet& set, std::int32_t frames, std::int32_t width, std::int32_t height)
{
    for (std::int32_t i = 0; i < frames; ++i)
    {
        set.append(solidImage(width, height, frameColour(i)));
    }
}

// The index of the frame an object shows, or -1 when it shows none of the set's frames.
inline std::int32_t frameIndexOf(const AnimationSet& set, const Image32* frame)
{
    for (std::int32_t i = 0; i < set.frameCount(); ++i)
    {
        if (set.frameAt(i) == frame)
        {
            return i;
        }
    }
    return -1;
}
