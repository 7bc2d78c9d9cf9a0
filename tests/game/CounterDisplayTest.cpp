/*
 * Checks which pixels a counter display paints when it shows a number as decimal digits or as a
 * row of icons. Most tests build small pictures, point the display at an image in memory, set
 * position, alignment and value, call draw and then read the image back. Digits are recognised by
 * their colour and icons by a marked first column, so the expected results are lists of left
 * edges. The display is given raw pointers to pictures and image, which the test keeps alive in
 * local variables until it has read the result.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PictureSets.h"
#include "game/CounterDisplay.h"

namespace
{
// The digit colours from frameColour have three equal colour bytes and this one has three
// different ones, so no digit can be mistaken for background.
constexpr std::uint32_t background = 0xFF123456u;

struct DisplayTarget
{
    DisplayTarget() : image(solidImage(420, 263, background)) {}

    // Each drawn item leaves its colour from its left edge on; returns (left edge, colour) of every
    // place in row y where the colour changes away from the background or to another item.
    std::vector<std::pair<std::int32_t, std::uint32_t>> itemsInRow(std::int32_t y) const
    {
        std::vector<std::pair<std::int32_t, std::uint32_t>> items;
        std::uint32_t previous = background;
        for (std::int32_t x = 0; x < image->width; ++x)
        {
            const std::uint32_t here = image->pixel(x, y);
            // The one-pixel gap between digits sets previous back to the background, so two equal
            // digits in a row would still give two entries. Touching items of one colour would
            // merge into one.
            if (here != background && here != previous)
            {
                items.emplace_back(x, here);
            }
            previous = here;
        }
        return items;
    }

    std::unique_ptr<Image32> image;
};

// Digits as wide as the game's (14 x 15), each its own colour.
struct DigitSet
{
    DigitSet() { fillSet(set, 10, 14, 15); }
    AnimationSet set;
};

struct DigitCase
{
    const char* name;
    std::int32_t value;
    std::int32_t alignment;
    std::int32_t x;
    std::vector<std::pair<std::int32_t, std::int32_t>> leftAndDigit;
};

class DigitDisplay : public ::testing::TestWithParam<DigitCase>
{
};

TEST_P(DigitDisplay, DrawsTheDecimalDigitsFifteenPixelsApart)
{
    const DigitCase& c = GetParam();
    DigitSet digits;
    DisplayTarget target;
    CounterDisplay display(&digits.set);
    display.target = target.image.get();
    display.spacing = 1;
    display.alignment = c.alignment;
    display.setXY(static_cast<float>(c.x), 100);
    display.set(c.value);

    display.draw();

    std::vector<std::pair<std::int32_t, std::uint32_t>> expected;
    for (const auto& [left, digit] : c.leftAndDigit)
    {
        expected.emplace_back(left, frameColour(digit));
    }
    EXPECT_EQ(target.itemsInRow(100), expected);
    EXPECT_EQ(target.itemsInRow(114), expected) << "digits are 15 rows high from y";
    EXPECT_TRUE(target.itemsInRow(99).empty());
    EXPECT_TRUE(target.itemsInRow(115).empty());
}

// The step is 14 + 1 = 15, and the gap after the last digit counts towards the length. Centred 105
// is 3 * 15 = 45 long, half of that is 22 after truncation, and 189 - 22 gives 167. At the right
// end 70 is 30 long and starts at 100 - 30 = 70, so its last digit covers 85 to 98.
INSTANTIATE_TEST_SUITE_P(
    Values, DigitDisplay,
    ::testing::Values(
        DigitCase{
            "FourDigitsFromTheLeftEnd", 1234, CounterDisplay::leftEnd, 110, {{110, 1}, {125, 2}, {140, 3}, {155, 4}}},
        DigitCase{"ZeroIsOneDigit", 0, CounterDisplay::leftEnd, 110, {{110, 0}}},
        DigitCase{"NegativeShowsAsZero", -5, CounterDisplay::leftEnd, 110, {{110, 0}}},
        DigitCase{"CentredOnX", 12, CounterDisplay::centred, 189, {{174, 1}, {189, 2}}},
        DigitCase{
            "CentredOddLengthRoundsTowardZero", 105, CounterDisplay::centred, 189, {{167, 1}, {182, 0}, {197, 5}}},
        DigitCase{"RightEndAtX", 70, CounterDisplay::rightEnd, 100, {{70, 7}, {85, 0}}},
        DigitCase{"UnknownAlignmentIsTheLeftEnd", 9, 5, 40, {{40, 9}}},
        DigitCase{"LargestValue",
                  2147483647,
                  CounterDisplay::leftEnd,
                  10,
                  {{10, 2}, {25, 1}, {40, 4}, {55, 7}, {70, 4}, {85, 8}, {100, 3}, {115, 6}, {130, 4}, {145, 7}}}),
    [](const auto& info) { return info.param.name; });

struct IconCase
{
    const char* name;
    std::int32_t value;
    std::int32_t alignment;
    std::int32_t x;
    std::vector<std::int32_t> lefts;
};

class IconDisplay : public ::testing::TestWithParam<IconCase>
{
};

TEST_P(IconDisplay, DrawsOneIconPerUnitUpToTheMost)
{
    const IconCase& c = GetParam();
    // A life icon of the game's size whose first column is marked, so that overlapping icons can
    // still be told apart: a later icon covers the last column of the one before.
    auto icon = solidImage(23, 20, 0xFFAA0000u);
    for (std::int32_t row = 0; row < 20; ++row)
    {
        icon->pixels[row * 23] = 0xFF00BB00u;
    }
    DisplayTarget target;
    CounterDisplay display(icon.get(), 6);
    display.target = target.image.get();
    // A step of 23 - 1 = 22 makes neighbours overlap by one column. The marker of the later icon
    // lies on that column, so it is found only if the icons are drawn from left to right.
    display.spacing = -1;
    display.alignment = c.alignment;
    display.setXY(static_cast<float>(c.x), 241);
    display.set(c.value);

    display.draw();

    std::vector<std::int32_t> markers;
    for (std::int32_t x = 0; x < 420; ++x)
    {
        if (target.image->pixel(x, 241) == 0xFF00BB00u)
        {
            markers.push_back(x);
        }
    }
    EXPECT_EQ(markers, c.lefts);
}

// Three icons are 3 * 22 = 66 long, so the right end at 100 puts the first at 34. Seven is cut to
// the six given to the constructor.
INSTANTIATE_TEST_SUITE_P(
    Values, IconDisplay,
    ::testing::Values(IconCase{"ThreeLivesTwentyTwoApart", 3, CounterDisplay::leftEnd, 225, {225, 247, 269}},
                      IconCase{"NoLivesDrawNothing", 0, CounterDisplay::leftEnd, 225, {}},
                      IconCase{"NegativeDrawsNothing", -2, CounterDisplay::leftEnd, 225, {}},
                      IconCase{"SevenDrawsTheMostSix", 7, CounterDisplay::leftEnd, 10, {10, 32, 54, 76, 98, 120}},
                      IconCase{"RightEndAtX", 3, CounterDisplay::rightEnd, 100, {34, 56, 78}},
                      IconCase{"CentredOnX", 2, CounterDisplay::centred, 100, {78, 100}}),
    [](const auto& info) { return info.param.name; });

TEST(CounterDisplay, ConstructorsChooseTheModeAndItsDefaults)
{
    DigitSet digits;
    auto icon = solidImage(23, 20, 0xFFAA0000u);
    const CounterDisplay plain;
    const CounterDisplay digitMode(&digits.set);
    const CounterDisplay iconMode(icon.get(), 6);

    for (const CounterDisplay* display : {&plain, &digitMode, &iconMode})
    {
        EXPECT_EQ(display->category, 3);
        EXPECT_EQ(display->alignment, CounterDisplay::leftEnd);
        EXPECT_EQ(display->get(), 0);
    }
    EXPECT_EQ(plain.spacing, 0);
    EXPECT_EQ(digitMode.spacing, 0);
    EXPECT_EQ(iconMode.spacing, 3);
    EXPECT_EQ(iconMode.maxIcons, 6);
}

TEST(CounterDisplay, DrawsNothingWhenHiddenWithoutTargetOrWithoutPictures)
{
    DigitSet digits;
    AnimationSet emptySet;
    DisplayTarget target;

    CounterDisplay hidden(&digits.set);
    hidden.target = target.image.get();
    hidden.visible = false;
    CounterDisplay neither;
    neither.target = target.image.get();
    CounterDisplay noFrames(&emptySet);
    noFrames.target = target.image.get();
    CounterDisplay noTarget(&digits.set);
    noTarget.target = nullptr;

    for (CounterDisplay* display : {&hidden, &neither, &noFrames, &noTarget})
    {
        display->setXY(10, 10);
        // A value with two digits, so that an unchanged image cannot come from having nothing to
        // show.
        display->set(42);
        display->draw();
    }
    // Digits at y 10 would fill rows 10 to 24, inside the 30 rows read. For noTarget the point is
    // that draw returns at all, as it has no image to paint.
    for (std::int32_t y = 0; y < 30; ++y)
    {
        EXPECT_TRUE(target.itemsInRow(y).empty()) << "row " << y;
    }
}
}
