#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/AnimationSet.h"
#include "gfx/Image32.h"

// Small animation sets built in memory for the object tests.

// A frame drawn as text, one string per row: '#' opaque, '.' transparent, '+' alpha 0x41 (the
// faintest pixel that still collides), '-' alpha 0x40 (the strongest that does not).
inline std::unique_ptr<Image32> frameFromRows(const std::vector<std::string>& rows)
{
    auto image = std::make_unique<Image32>();
    const auto height = static_cast<std::int32_t>(rows.size());
    const auto width = height == 0 ? 0 : static_cast<std::int32_t>(rows[0].size());
    image->resize(width, height);
    for (std::int32_t y = 0; y < height; ++y)
    {
        for (std::int32_t x = 0; x < width; ++x)
        {
            std::uint32_t alpha = 0;
            switch (rows[y][x])
            {
            case '#':
                alpha = 0xFF;
                break;
            case '+':
                alpha = 0x41;
                break;
            case '-':
                alpha = 0x40;
                break;
            default:
                break;
            }
            image->pixels[x + y * width] = (alpha << 24) | 0x00336699u;
        }
    }
    image->updateTranslucency();
    return image;
}

// An opaque frame of w x h whose every pixel is colour.
inline std::unique_ptr<Image32> solidFrame(std::int32_t w, std::int32_t h, std::uint32_t colour = 0xFF808080u)
{
    auto image = std::make_unique<Image32>();
    image->resize(w, h);
    for (std::int32_t i = 0; i < w * h; ++i)
        image->pixels[i] = colour;
    image->updateTranslucency();
    return image;
}

// count opaque frames of w x h; frame i has the colour 0xFF000000 + i, so a drawn pixel tells
// which frame was shown.
inline std::unique_ptr<AnimationSet> numberedFrames(int count, std::int32_t w = 2, std::int32_t h = 2)
{
    auto set = std::make_unique<AnimationSet>();
    for (int i = 0; i < count; ++i)
        set->append(solidFrame(w, h, 0xFF000000u + static_cast<std::uint32_t>(i)));
    return set;
}

inline std::unique_ptr<AnimationSet> setOf(std::unique_ptr<Image32> frame)
{
    auto set = std::make_unique<AnimationSet>();
    set->append(std::move(frame));
    return set;
}
