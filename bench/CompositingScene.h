#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Image32.h"

// A frame of the game as the compositor sees it: the opaque 420 x 263 backdrop, then 24 sprite
// frames of the game's sizes with antialiased edges, prepared as loaded frames are (span lists),
// some of them cut at the frame's edges.
struct PlacedSprite
{
    const Image32* image;
    int x;
    int y;
};

class CompositingScene
{
public:
    static constexpr int frameWidth = 420;
    static constexpr int frameHeight = 263;

    CompositingScene()
    {
        backdrop.resize(frameWidth, frameHeight);
        for (int y = 0; y < frameHeight; ++y)
        {
            for (int x = 0; x < frameWidth; ++x)
            {
                backdrop.pixels[x + y * frameWidth] = 0xFF000000u | static_cast<std::uint32_t>((x * 3) & 0xFF) << 16 |
                                                      static_cast<std::uint32_t>((y * 5) & 0xFF) << 8 |
                                                      static_cast<std::uint32_t>((x + y) & 0xFF);
            }
        }
        backdrop.updateTranslucency();

        const Image32& bartender = addFrame(78, 145);
        const Image32& customer = addFrame(46, 82);
        const Image32& glass = addFrame(16, 34);
        const Image32& digit = addFrame(14, 15);
        const Image32& life = addFrame(23, 20);
        const Image32& fizz = addFrame(44, 28);
        const Image32& lock = addFrame(37, 26);

        place(bartender, 330, 100);
        const int customerX[] = {-12, 40, 120, 200, 260, 90, 170, 386};
        for (int i = 0; i < 8; ++i)
        {
            // Counters at four heights; the last counter's customers stand cut at the bottom.
            place(customer, customerX[i], 20 + (i % 4) * 62 + (i % 4 == 3 ? 12 : 0));
        }
        for (int i = 0; i < 4; ++i)
        {
            place(glass, 60 + i * 70, 50 + i * 62);
        }
        for (int i = 0; i < 6; ++i)
        {
            place(digit, 10 + i * 14, 4);
        }
        for (int i = 0; i < 3; ++i)
        {
            place(life, 340 + i * 25, 2);
        }
        place(fizz, 180, -10);
        place(lock, 300, 240);
    }

    Image32 backdrop;
    std::vector<std::unique_ptr<Image32>> frames;
    std::vector<PlacedSprite> sprites;

private:
    // An ellipse filling the frame, opaque inside and fully transparent outside, its edge
    // antialiased as coverage-based antialiasing draws it: alpha is the pixel's coverage, which
    // falls from 0xFF to 0 over about one pixel across the outline.
    const Image32& addFrame(int width, int height)
    {
        auto frame = std::make_unique<Image32>();
        frame->resize(width, height);
        const double rx = width / 2.0;
        const double ry = height / 2.0;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const double dx = (x + 0.5 - rx) / rx;
                const double dy = (y + 0.5 - ry) / ry;
                const double pixelsInside = (1.0 - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry);
                const double coverage = std::clamp(pixelsInside + 0.5, 0.0, 1.0);
                const auto alpha = static_cast<std::uint32_t>(std::lround(coverage * 255.0));
                frame->pixels[x + y * width] = alpha << 24 | static_cast<std::uint32_t>(x * 5 + y * 0x0300 + 0x200000);
            }
        }
        frame->updateTranslucency();
        frame->buildSpans();
        frames.push_back(std::move(frame));
        return *frames.back();
    }

    void place(const Image32& image, int x, int y) { sprites.push_back(PlacedSprite{&image, x, y}); }
};
